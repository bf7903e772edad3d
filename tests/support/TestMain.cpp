// One main for every test binary: offscreen platform, one QApplication, the recording seam.
#include "tests/support/RecordingSeam.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace testsupport {

namespace {
RecordingSeam* g_recorder = nullptr;
}

RecordingSeam& recorder()
{
    return *g_recorder;
}

} // namespace testsupport

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto seam = std::make_unique<testsupport::RecordingSeam>();
    testsupport::g_recorder = seam.get();
    desossa::installSeam(std::move(seam));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
