#pragma once
// The arithmetic of the main window's layout, in twips (15 per device-independent
// pixel). Pure: bounds in, bounds out.
#include <QRect>
#include <QString>

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

constexpr int TwipsPerPixel = 15;

// Rounds to the nearest whole number, halves to the even neighbour (132.5 -> 132).
long long roundHalfEven(double value);

// Bounds in twips as device-independent pixels; a negative size becomes 0.
QRect toPixels(const Rect& twips);

// The bounds the layout reads and writes. Containers as in the window: Text1 and
// Label1 lie in Picture1, the bar's images and check box in Picture3.
struct LayoutBounds {
    Rect image1, picture1, text1, label1, picture3, webBrowser1;
    Rect chkLoadTipsAtStartup, picture2A, picture2;
    Rect cmdOKA, cmdOK, cmdNextTipA, cmdNextTip, commandVorA, commandVor;
    Rect commandZurückA, commandZurück;
};

// The window as designed, with the yellow pictures of the bar (40 px images, a 107 px
// random-draw button).
LayoutBounds designBounds();

// Lays the controls out for an inner width W and an inner height H (less the status
// bar). A step whose width or height would become negative is skipped and its
// control keeps its previous bounds.
void layoutOnResize(LayoutBounds& b, int innerWidth, int innerHeightLessStatus);

// The width the button row needs before it is right-aligned.
int neededRowWidth(const LayoutBounds& b);
