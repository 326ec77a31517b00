/*
 * A two-panel status bar: the first panel shows the file and what is happening, and the second
 * shows the verse or a count. The first panel stretches and ignores its preferred width. The
 * second is fixed at 110 pixels. Writing panel 2 cancels any count, and showCount redraws a count
 * at most once per CountIntervalMs.
 */
#include "app/StatusBar1.h"

#include <QHBoxLayout>

StatusBar1::StatusBar1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StatusBar1"));
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(6);
    m_label1 = new QLabel(this);
    m_label2 = new QLabel(this);
    // Plain text, so any markup in a path or message is shown as it is.
    m_label1->setTextFormat(Qt::PlainText);
    m_label2->setTextFormat(Qt::PlainText);
    m_label1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_label2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_label1->setMinimumWidth(1);
    // With its width ignored, a long path cannot widen the bar or the window, and the minimum
    // width of 1 lets the panel shrink to almost nothing.
    m_label1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_label2->setFixedWidth(110);
    layout->addWidget(m_label1, 1);
    layout->addWidget(m_label2, 0);
    // A screen reader reads the panels by these names; their text is the value.
    m_label1->setAccessibleName(QStringLiteral("Datei"));
    m_label1->setAccessibleDescription(
        QStringLiteral("Die gezeigte Datei und was gerade geschieht"));
    m_label2->setAccessibleName(QStringLiteral("Vers"));
    m_label2->setAccessibleDescription(QStringLiteral("Der gezeigte Vers und die Zahl der Verse"));
    setPanel1(QStringLiteral("Zeile von Zeilenanzahl"));
}

void StatusBar1::setPanel1(const QString& text) {
    m_panel1 = text;
    m_label1->setText(text);
}

void StatusBar1::setPanel1Tip(const QString& text) {
    m_panel1Tip = text;
    m_label1->setToolTip(text);
}

void StatusBar1::setPanel2(const QString& text) {
    // A count of -1 stops showCount from overwriting this text.
    m_count = -1;
    m_panel2 = text;
    m_label2->setText(text);
}

void StatusBar1::showCount() {
    // A negative count means the panel holds text. The timer check means a count shown within the
    // interval is not redrawn, so repeated calls stay cheap.
    if (m_count < 0) return;
    if (m_countShown.isValid() && m_countShown.elapsed() < CountIntervalMs) return;
    m_countShown.start();
    m_label2->setText(QString::number(m_count));
}
