// The X11 box's conduct on each desktop it may find.
#include "desktop/BoxConduct.h"

#include <gtest/gtest.h>

// A fix for one desktop must not change the box's conduct on another unnoticed: every pair of
// facts gives its own standing, and the conduct in each follows the reasons the table gives.
TEST(BoxConduct, EachDesktopGivesOneStandingAndItsConduct)
{
    struct Case
    {
        bool windowManager;
        SdlFullScreen fullScreen;
        BoxStanding standing;
    };
    // clang-format off
    const Case cases[] = {
        { false, NoX11FullScreen, BoxOnBareServer },
        { false, FullScreenAboveManager, BoxAboveBareFullScreen },
        { false, FullScreenManaged, BoxOverBareFullScreen },
        { true, NoX11FullScreen, BoxManaged },
        { true, FullScreenManaged, BoxDialogOfFullScreen },
        { true, FullScreenAboveManager, BoxAboveManagedDesktop },
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "window manager " << c.windowManager << ", full screen " << c.fullScreen);
        EXPECT_EQ(StandingOf(c.windowManager, c.fullScreen), c.standing);
        const BoxConduct conduct = ConductIn(c.standing);
        const bool aboveClassic = c.fullScreen == FullScreenAboveManager;
        EXPECT_EQ(conduct.overrideRedirect, aboveClassic)
            << "only an override-redirect box goes above classic SDL's full-screen window";
        EXPECT_EQ(conduct.transientForSdl, c.fullScreen == FullScreenManaged)
            << "over SDL 2's full-screen window the box is its dialog";
        const bool managed = c.windowManager && !conduct.overrideRedirect;
        EXPECT_EQ(conduct.drawsOwnFrame, !managed) << "a frame is drawn where no window manager frames the box";
        EXPECT_EQ(conduct.takesFocus, managed ? FocusByRequest : FocusItself)
            << "a managed box asks for the focus; no window manager focuses any other";
        EXPECT_EQ(conduct.grabsKeyboard, conduct.overrideRedirect)
            << "an override-redirect box holds the keyboard, since a window manager may take the focus back";
        EXPECT_EQ(conduct.givesFocusBack, c.windowManager ? FocusByRequest : FocusItself)
            << "a window a window manager runs is not the box's to focus";
        EXPECT_EQ(conduct.waitsUntilUnmanaged, managed) << "a managed box waits until the window manager lets it go";
        EXPECT_EQ(conduct.sdlActiveRequests, c.windowManager && aboveClassic ? 3 : 0)
            << "SDL's window is asked to be made active only above classic full screen under a window manager";
    }
}
