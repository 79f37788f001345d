// The platform's modal message box: blocks until answered and reports the button chosen.
#pragma once

enum MessageBoxButtons { MessageBoxOk, MessageBoxYesNo };
enum MessageBoxAnswer { AnswerOk, AnswerYes, AnswerNo };

MessageBoxAnswer ShowMessageBox(const char* text, const char* title, MessageBoxButtons buttons);
