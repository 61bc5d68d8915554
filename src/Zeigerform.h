#pragma once
// A cursor shape over the whole application for as long as the object lives.

#include <QCursor>
#include <QGuiApplication>

class Zeigerform {
  public:
    explicit Zeigerform(Qt::CursorShape form) { QGuiApplication::setOverrideCursor(QCursor(form)); }
    ~Zeigerform() { QGuiApplication::restoreOverrideCursor(); }
    Zeigerform(const Zeigerform&) = delete;
    Zeigerform& operator=(const Zeigerform&) = delete;
};
