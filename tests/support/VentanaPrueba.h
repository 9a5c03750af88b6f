#pragma once
// A shown, active window holding the controls of a test, in tab order.
#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace testing_support {

struct Ventana {
    QWidget w;
    QVBoxLayout* lay = new QVBoxLayout(&w);
    // Lays out a control made elsewhere (it takes the window as its parent).
    template <class T>
    T* add(T* c) {
        lay->addWidget(c);
        return c;
    }
    // Makes a control of that class on the window and lays it out.
    template <class T>
    T* add() {
        return add(new T(&w));
    }
    void mostrar() {
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

}  // namespace testing_support
