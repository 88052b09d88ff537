#pragma once

#include <functional>
#include <memory>

#include <QApplication>

// The one application of a test program of widgets. It is made before the first test and ended
// after the last, before the program's static objects go: Qt crashes when its application is
// destroyed by a static destructor. It runs on Qt's offscreen platform unless another is asked for.
using TApplicationFactory = std::function<std::unique_ptr<QApplication>(int& argc, char** argv)>;

// A test program whose application is a subclass says so before main, from a static initialiser.
bool SetApplicationFactory(TApplicationFactory make);

QApplication& EnsureApplication();
