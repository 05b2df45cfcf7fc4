#pragma once
// The start of a fuzz target that lays out text: an offscreen QGuiApplication
// made once, kept for the whole run.
#include <QGuiApplication>

#define VTS_FUZZ_GUI_APP(NAME)                                          \
    extern "C" int LLVMFuzzerInitialize(int*, char***)                  \
    {                                                                   \
        qputenv("QT_QPA_PLATFORM", "offscreen");                        \
        static int argc = 1;                                            \
        static char name[] = NAME;                                      \
        static char* argv[] = {name, nullptr};                          \
        static QGuiApplication* app = new QGuiApplication(argc, argv);  \
        (void)app;                                                      \
        return 0;                                                       \
    }
