#include "shell/window/Appearance.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

bool appearance::isDarkMode() { return QGuiApplication::palette().color(QPalette::Window).lightness() < 128; }
