// Shows one box and writes which button answered it: MessageBoxProbe ok|yesno TITLE TEXT
// (a \n in TEXT stands for a line break). wine's exit codes are not to be trusted, this line is.
#include "desktop/MessageBox.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    std::string text = argv[3];
    for (size_t at; (at = text.find("\\n")) != std::string::npos;)
        text.replace(at, 2, "\r\n");
    const bool yesNo = std::strcmp(argv[1], "yesno") == 0;
    const MessageBoxAnswer answer = ShowMessageBox(text.c_str(), argv[2], yesNo ? MessageBoxYesNo : MessageBoxOk);
    std::printf("ANSWER %s\n", answer == AnswerYes ? "Yes" : answer == AnswerNo ? "No" : "OK");
    return 0;
}
