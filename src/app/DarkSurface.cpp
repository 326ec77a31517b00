/*
 * Builds the palette of the dark design from three local colours and the header's Ground and Text.
 * QPalette(window) first derives every role of every group from that one colour. The loop then
 * gives the Active and Inactive groups the same full set, so the window keeps its look when it
 * loses focus. The Disabled group gets only a muted grey for its three text roles and the enabled
 * Base and Window, so a disabled control changes its text but not its ground; its other roles keep
 * what the constructor derived.
 */
#include "app/DarkSurface.h"

namespace DarkSurface {

QPalette palette() {
    const QColor window(0x26, 0x2a, 0x33);
    const QColor mid(0x3a, 0x40, 0x4c);
    const QColor highlight(0x4a, 0x78, 0xc2);
    QPalette p(window);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, Text);
        p.setColor(group, QPalette::Base, Ground);
        p.setColor(group, QPalette::AlternateBase, window);
        p.setColor(group, QPalette::Text, Text);
        p.setColor(group, QPalette::Button, mid);
        p.setColor(group, QPalette::ButtonText, Text);
        p.setColor(group, QPalette::BrightText, Qt::white);
        p.setColor(group, QPalette::Highlight, highlight);
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::ToolTipBase, Ground);
        p.setColor(group, QPalette::ToolTipText, Text);
        p.setColor(group, QPalette::PlaceholderText, QColor(0x8a, 0x91, 0x9e));
        p.setColor(group, QPalette::Link, QColor(0x8d, 0xb8, 0xf2));
        p.setColor(group, QPalette::LinkVisited, QColor(0xb9, 0x9c, 0xf0));
        p.setColor(group, QPalette::Light, QColor(0x4d, 0x54, 0x62));
        p.setColor(group, QPalette::Midlight, QColor(0x42, 0x48, 0x55));
        p.setColor(group, QPalette::Mid, mid);
        p.setColor(group, QPalette::Dark, QColor(0x15, 0x18, 0x1d));
        p.setColor(group, QPalette::Shadow, Qt::black);
    }
    // The same grey serves WindowText, Text and ButtonText, so every kind of disabled text dims
    // alike.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x7a, 0x80, 0x8c));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x7a, 0x80, 0x8c));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x7a, 0x80, 0x8c));
    // Base and Window repeat the enabled values, so a disabled control's ground does not fall back
    // to the derived colours.
    p.setColor(QPalette::Disabled, QPalette::Base, Ground);
    p.setColor(QPalette::Disabled, QPalette::Window, window);
    return p;
}

} // namespace DarkSurface
