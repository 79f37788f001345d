// Test access to the recording GL: open it through the binding, read and clear its record.
#pragma once

#include "RecordingGL/RecordingGL.h"

#include <string>
#include <vector>

void OpenRecordingGl();
std::vector<GlCall> RecordedCalls();
std::vector<std::string> CallNames();
void ClearRecordedCalls();
