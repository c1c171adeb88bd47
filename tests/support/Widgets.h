#pragma once

// The kinds of widget the windows are made of, for the tests that look at them.
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QObject>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QString>
#include <stdexcept>
#include <string>

// A window's widget or action by its object name, as the window's definition names it: the windows keep
// their generated parts to themselves. A name that is not there fails the test that asked.
template <typename T = QObject> T* Child(const QObject& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found) {
        throw std::logic_error(std::string("no ") + name + " in " + window.objectName().toStdString());
    }
    return found;
}

template <typename T = QObject> T* Child(const QObject* window, const char* name) {
    return Child<T>(*window, name);
}
