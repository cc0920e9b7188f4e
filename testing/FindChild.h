#pragma once

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

namespace scribo::testing {

// A window's child by object name; a missing one fails the test (and gives null).
template <typename T> T* Find(const QObject& parent, const char* name) {
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    if (!child) ADD_FAILURE() << "no " << name;
    return child;
}

} // namespace scribo::testing
