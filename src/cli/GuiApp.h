#pragma once
// Fonts and painting need a QGuiApplication; commands that draw start one.

#include <QGuiApplication>
#include <memory>

namespace kelvo::cli {

// A QGuiApplication when none exists yet (null otherwise); without a
// display the offscreen platform serves.
std::unique_ptr<QGuiApplication> startGui();

} // namespace kelvo::cli
