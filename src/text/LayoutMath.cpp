/*
 * Turns twips into pixels with round-half-even, supplies the window's designed bounds, and
 * recomputes them on a resize. layoutOnResize reads bounds it has just written: Picture1 is sized
 * from Image1's new height, then Text1 and Picture3 from Picture1, so the order of its steps
 * matters. The button row is then placed in one of two ways, and each button's non-A copy takes
 * its A copy's position.
 */
#include "text/LayoutMath.h"

#include <algorithm>
#include <cmath>

long long roundHalfEven(double value) {
    const double floorValue = std::floor(value);
    const double diff = value - floorValue;
    long long result = static_cast<long long>(floorValue);
    // The remainder picks the side: 2.5 gives floor 2, diff 0.5, even, so 2; 3.5 gives 4; -2.5
    // gives floor -3, which is odd (-3 % 2 is -1), so -2.
    if (diff > 0.5 || (diff == 0.5 && (result % 2 != 0))) ++result;
    return result;
}

QRect toPixels(const Rect& r) {
    const auto px = [](int twips) {
        return static_cast<int>(roundHalfEven(static_cast<double>(twips) / TwipsPerPixel));
    };
    return QRect(px(r.left), px(r.top), std::max(0, px(r.width)), std::max(0, px(r.height)));
}

namespace {
// A move with a negative size fails and leaves the control where it was.
bool move(Rect& r, int left, int top, int width, int height) {
    if (width < 0 || height < 0) return false;
    r = Rect{left, top, width, height};
    return true;
}
} // namespace

int neededRowWidth(const LayoutBounds& b) {
    return b.chkLoadTipsAtStartup.width + 4 * b.commandZurück.width + b.cmdNextTip.width + 50;
}

void layoutOnResize(LayoutBounds& b, int W, int H) {
    // Margins are 2% of each side: W = 6720 gives 134.4, so mx = 134.
    const int mx = static_cast<int>(roundHalfEven(W / 100.0 * 2));
    const int my = static_cast<int>(roundHalfEven(H / 100.0 * 2));

    move(b.image1, 0, 0, W, H);
    move(b.picture1, mx, my, W - 2 * mx, b.image1.height - 700 - 2 * my);
    move(b.text1, b.label1.left, b.label1.top + b.label1.height,
         b.picture1.width - b.label1.left - 70, b.picture1.height - b.text1.top - 70);
    move(b.picture3, mx, b.picture1.top + b.picture1.height, b.picture1.width,
         H - b.picture1.height - 2 * my - 30);
    move(b.webBrowser1, b.picture1.left, b.picture1.top, b.picture1.width, b.picture1.height);

    // With the design bounds the row needs 1380 + 4 * 600 + 1605 + 50 = 5435 twips.
    if (b.picture1.width >= neededRowWidth(b)) {
        // Right-aligned from Picture3's width, right to left. With width 6315: OK at 5715, Next at
        // 4060 (50-twip gap), Vor at 3460, Zurück at 2860, Picture2A at 2260.
        b.cmdOKA.left = b.picture3.width - b.cmdOKA.width;
        b.cmdNextTipA.left = b.cmdOKA.left - b.cmdNextTipA.width - 50;
        b.commandVorA.left = b.cmdNextTipA.left - b.commandVorA.width;
        b.commandZurückA.left = b.commandVorA.left - b.commandZurückA.width;
        b.picture2A.left = b.commandZurückA.left - b.picture2A.width;
    } else {
        // Too narrow: packed left to right after the check box's width, 1380, 1980, 2580, 3180,
        // and OK at 3180 + 1605 + 50 = 4835.
        b.picture2A.left = b.chkLoadTipsAtStartup.width;
        b.commandZurückA.left = b.picture2A.left + b.picture2A.width;
        b.commandVorA.left = b.commandZurückA.left + b.commandZurückA.width;
        b.cmdNextTipA.left = b.commandVorA.left + b.commandVorA.width;
        b.cmdOKA.left = b.cmdNextTipA.left + b.cmdNextTipA.width + 50;
    }

    // Only left and top are copied; each control keeps its own width and height.
    const auto follow = [](Rect& pointer, const Rect& rest) {
        pointer.left = rest.left;
        pointer.top = rest.top;
    };
    follow(b.cmdOK, b.cmdOKA);
    follow(b.cmdNextTip, b.cmdNextTipA);
    follow(b.commandVor, b.commandVorA);
    follow(b.commandZurück, b.commandZurückA);
    follow(b.picture2, b.picture2A);
}

LayoutBounds designBounds() {
    LayoutBounds b;
    b.image1 = {0, 45, 6720, 5280};
    b.picture1 = {180, 225, 6345, 4200};
    b.text1 = {495, 675, 5775, 3480};
    b.label1 = {540, 180, 2655, 435};
    b.picture3 = {180, 4500, 6315, 645};
    b.webBrowser1 = {225, 225, 6315, 4245};
    b.chkLoadTipsAtStartup = {0, 0, 1380, 315};
    b.picture2A = {2385, 0, 600, 600};
    b.picture2 = {2385, 270, 600, 600};
    b.cmdOKA = {5715, 0, 600, 600};
    b.cmdNextTipA = {4140, 0, 1605, 600};
    b.commandVorA = {3555, 0, 600, 600};
    b.commandZurückA = {2970, 0, 600, 600};
    b.commandZurück = {2970, 225, 600, 600};
    b.commandVor = {3555, 315, 600, 600};
    b.cmdNextTip = {4140, 225, 1605, 600};
    b.cmdOK = {5715, 315, 600, 600};
    return b;
}
