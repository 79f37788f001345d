// Test access to the recording GL: open it through the binding, read and clear its record.
#pragma once

#include "RecordingGL/RecordingGL.h"

#include <string>
#include <vector>

void OpenRecordingGl();
std::vector<GlCall> RecordedCalls();
std::vector<std::string> CallNames();
void ClearRecordedCalls();

// The field step and the draw pass of one frame, recorded like any GL calls: on this thread
// alone, or with the frame worker (started by the caller) computing while this thread sends.
void ComputeAndSendFrame(bool withWorker);
