// The shell's tests start from the same state: a scripted SDL and box, the clock at 0, a window's
// flags, the recording GL open and the scene reset; the frame worker stopped and GL closed after.
#pragma once

#include "AppShell.h"
#include "FakeMessageBox.h"
#include "FakeSdl.h"
#include "FrameWorker.h"
#include "RecordedFrames.h"
#include "metaballs.h"

#include "OpenGL12/OpenGL12.h"

#include <gtest/gtest.h>

class Shell : public RecordingGlTest
{
protected:
    void SetUp() override
    {
        ResetFakeSdl();
        ShownBoxes.clear();
        BoxAnswers.clear();
        IconsSet.clear();
        WindowSystemSays.clear();
        WindowStateWatched = 0;
        ElapsedMs = 0;
        StartTicks = 0;
        VideoFlags = WindowVideoFlags;
        Minimized = false;
        RecordingGlTest::SetUp();
    }
};
