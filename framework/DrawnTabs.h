#pragma once

class QTabWidget;
class QWidget;

// A page control whose tabs the program draws (core::DrawPageTab): the active tab filled
// with 14005919 and written in white, the others with 15257798 in black, each caption 4
// pixels from its tab's corner, every tab as wide as its caption needs.
QTabWidget* NewDrawnPageControl(QWidget* parent);
