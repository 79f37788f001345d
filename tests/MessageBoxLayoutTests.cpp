// The X11 box's parts that need no display: its lines, its layout, its keys and the font's dpi.
#include "desktop/MessageBoxLayout.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

// A carriage return is dropped only directly before a line feed. The result has at least one line:
// empty text gives one empty line, and a final line feed gives an empty last line.
TEST(MessageBoxLayout, TextSplitsIntoLinesAtLineFeeds)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        { "one line", { "one line" } },
        { "S - toggle,\r\nW - toggle\r\nlast", { "S - toggle,", "W - toggle", "last" } },
        { "a\nb", { "a", "b" } },
        { "trailing\r\n", { "trailing", "" } },
        { "a lone \r stays", { "a lone \r stays" } },
        { "", { "" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SplitLines(c.text), c.lines);
    }
}

// Ten pixels a character, whatever its bytes.
static int TenACharacter(const std::string& text)
{
    int characters = 0;
    // UTF-8 continuation bytes have the top bits 10 and are skipped, so the two bytes C3 A9
    // measure 10 pixels, not 20. The unsigned type keeps bytes above 7F from turning negative.
    for (unsigned char c : text)
        characters += (c & 0xC0) != 0x80;
    return 10 * characters;
}

// At ten pixels a character, a width of 100 holds ten characters. "one two three" would need 130,
// so the line breaks after "two", and "three four" then fits exactly. The space at a break is
// dropped, while a slash stays at the end of its line: at width 120, "deep/folder/" fills its
// twelve characters to the last.
TEST(MessageBoxLayout, LinesTooWideWrapAtSpacesElseInsideAWord)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> lines;
        int maxWidth;
        std::vector<std::string> wrapped;
    };
    const Case cases[] = {
        { "narrow lines stay", { "S - toggle", "", "W" }, 100, { "S - toggle", "", "W" } },
        { "exactly the width stays", { "0123456789" }, 100, { "0123456789" } },
        { "at the last space that fits", { "one two three four" }, 100, { "one two", "three four" } },
        { "a space just past the width", { "abcdefghij klm" }, 100, { "abcdefghij", "klm" } },
        { "a path after its last slash that fits",
          { "load /usr/lib/deep/folder/libGL.so.1: invalid" },
          120,
          { "load", "/usr/lib/", "deep/folder/", "libGL.so.1:", "invalid" } },
        { "a word without a slash where it must",
          { "abcdefghijklmnopqrstuvwxy" },
          100,
          { "abcdefghij", "klmnopqrst", "uvwxy" } },
        { "never inside a character",
          { "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9" },
          30,
          { "\xc3\xa9\xc3\xa9\xc3\xa9", "\xc3\xa9" } },
        { "a character wider than the box stands alone", { "abc" }, 5, { "a", "b", "c" } },
        { "a trailing space leaves no empty line", { "abcdefghij " }, 100, { "abcdefghij" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> wrapped = WrapLines(c.lines, c.maxWidth, TenACharacter);
        EXPECT_EQ(wrapped, c.wrapped);
        // Holds for every case whatever its expected lines: a line may exceed the width only when
        // it is a single character, which cannot be split further. Without that exception the 5
        // pixel case could not pass.
        for (const std::string& line : wrapped)
            EXPECT_TRUE(TenACharacter(line) <= c.maxWidth || TenACharacter(line) == 10) << line;
    }
}

// Expected numbers are for a line height of 16 and scale with it. Two 88 pixel buttons and their
// gap of 12 take 188, so in a box 240 wide they start at (240 - 188) / 2 = 26, and the second at
// 26 + 88 + 12 = 126. Text lines are 20 apart, 16 of height and 4 between, so four lines take 76.
TEST(MessageBoxLayout, MeasuresFollowTheLineHeight)
{
    struct Case
    {
        int lineHeight;
        std::vector<int> lineWidths;
        // Cases with one button give one label; the second width is then zero.
        int labelWidths[2];
        int buttons;
        // buttonX1 is a placeholder in the cases with one button and is not compared there.
        int width, height, buttonWidth, buttonX0, buttonX1, buttonY;
    };
    const Case cases[] = {
        // At 96 dpi: margins 16, buttons 88 x 28 with a gap of 12, at least 240 wide.
        { 16, { 100 }, { 20 }, 1, 240, 16 + 16 + 16 + 28 + 16, 88, 76, 0, 48 },
        { 16, { 100 }, { 25, 18 }, 2, 240, 92, 88, 26, 126, 48 },
        // Four lines, one wider than the minimum: the box follows the text.
        { 16, { 150, 300, 200, 250 }, { 20 }, 1, 332, 16 + (4 * 20 - 4) + 16 + 28 + 16, 88, 122, 0, 108 },
        // Twice the line height: everything doubles.
        { 32, { 100 }, { 40, 36 }, 2, 480, 184, 176, 52, 252, 96 },
        // A label wider than the smallest button widens both buttons.
        { 16, { 10 }, { 100, 20 }, 2, 2 * 132 + 12 + 32, 92, 132, 16, 160, 48 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "line height " << c.lineHeight << ", " << c.buttons << " buttons");
        const BoxLayout layout = LayOutBox(c.lineHeight, c.lineWidths, c.labelWidths, c.buttons);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.height, c.height);
        EXPECT_EQ(layout.buttons[0].width, c.buttonWidth);
        // Multiplying before dividing keeps the integer result whole: 28 at line height 16 and 56
        // at 32.
        EXPECT_EQ(layout.buttons[0].height, c.lineHeight * 28 / 16);
        EXPECT_EQ(layout.buttons[0].x, c.buttonX0);
        EXPECT_EQ(layout.buttons[0].y, c.buttonY);
        if (c.buttons == 2) {
            EXPECT_EQ(layout.buttons[1].x, c.buttonX1);
            EXPECT_EQ(layout.buttons[1].y, c.buttonY);
        }
        // The outlines have lower bounds instead of exact values, so that scaling cannot round
        // them away.
        EXPECT_GE(layout.measures.focusLine, 2);
        EXPECT_GE(layout.measures.line, 1);
    }
}

// The same key may act differently in a question and in a box with only OK: y and n answer only
// the question, Escape only the OK box. Letters match by exact keysym, so the capital Y does
// nothing. Tab and its reverse have one effect, as the direction is not told apart.
TEST(MessageBoxLayout, KeysAnswerAsTheBoxAllows)
{
    struct Case
    {
        unsigned long keysym;
        BoxKeyEffect question, ok;
    };
    const Case cases[] = {
        { XK_Return, KeyChoosesFocused, KeyChoosesFocused },
        { XK_KP_Enter, KeyChoosesFocused, KeyChoosesFocused },
        { XK_space, KeyChoosesFocused, KeyChoosesFocused },
        { XK_y, KeyAnswersYes, KeyDoesNothing },
        { XK_n, KeyAnswersNo, KeyDoesNothing },
        // A question offers no way out but its answers.
        { XK_Escape, KeyDoesNothing, KeyAnswersOk },
        { XK_Tab, KeyMovesFocus, KeyMovesFocus },
        { XK_ISO_Left_Tab, KeyMovesFocus, KeyMovesFocus },
        { XK_Left, KeyMovesFocus, KeyMovesFocus },
        { XK_Down, KeyMovesFocus, KeyMovesFocus },
        { XK_w, KeyDoesNothing, KeyDoesNothing },
        { XK_Y, KeyDoesNothing, KeyDoesNothing },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "keysym 0x" << std::hex << c.keysym);
        EXPECT_EQ(EffectOfKey(c.keysym, true), c.question);
        EXPECT_EQ(EffectOfKey(c.keysym, false), c.ok);
    }
}

// A resource counts only if it starts with a finite number above zero. "1e999" overflows to
// infinity and is refused like "inf", while 100000 is accepted, so no upper limit applies up to
// there. Otherwise the dpi comes from the screen, and a height of zero or fewer millimetres, which
// cannot be divided by, gives 96.
TEST(MessageBoxLayout, FontDpiFallsBackWhereXftDpiIsUnusable)
{
    struct Case
    {
        const char* resource;
        int heightPixels, heightMillimetres;
        double dpi;
    };
    // 270 mm is about 10.63 inches, so 1024 pixels come to roughly 96.3 dpi, distinct from the
    // fixed 96 so that the two fallbacks cannot be confused.
    const double screen = 1024 * 25.4 / 270;  // the screen's own, where the resource gives none
    const Case cases[] = {
        { nullptr, 1024, 270, screen },
        { "192", 1024, 270, 192 },
        { "120.5", 1024, 270, 120.5 },
        { "100000", 1024, 270, 100000 },
        { "144 trailing", 1024, 270, 144 },  // Xft reads the number and leaves the rest
        { "0", 1024, 270, screen },
        { "-96", 1024, 270, screen },
        { "nan", 1024, 270, screen },
        { "inf", 1024, 270, screen },
        { "1e999", 1024, 270, screen },
        { "text", 1024, 270, screen },
        { "", 1024, 270, screen },
        // A screen that gives no size of its own.
        { nullptr, 1024, 0, 96 },
        { "0", 0, 0, 96 },
        { "-1", 1024, -5, 96 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.resource ? c.resource : "(no resource)") << " on " << c.heightPixels
                                        << " px, " << c.heightMillimetres << " mm");
        // The comparison allows a few units in the last place, so the order of the multiplication
        // and division need not match the test's.
        EXPECT_DOUBLE_EQ(FontDpi(c.resource, c.heightPixels, c.heightMillimetres), c.dpi);
    }
}
