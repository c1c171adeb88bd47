#include <QCoreApplication>
#include <gtest/gtest.h>

// The basics need an event loop (the HTTP client waits on one) and nothing of a display.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
