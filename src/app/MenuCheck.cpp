// Check marks, captions, reading mode, timer, panel 1 and the design, all derived
// from the settings again on every run.
#include "app/FrmTip.h"
#include "platform/FileServices.h"
#include "text/ReadingRules.h"

void FrmTip::Menüchecken() {
    bool failed = false;
    const QString folder = m_services.paths.programFolder;

    const QString archive = Files::firstMatch(folder, QStringLiteral("*entpacken*.exe"));
    setMenuEnabled(QStringLiteral("mnuEntpacken"),
                   !archive.isEmpty() && Files::fileExists(Files::join(folder, archive)));
    setMenuEnabled(QStringLiteral("mnuZwischenablage"),
                   m_services.launcher->programExists(QStringLiteral("xclipboard")) ||
                       m_services.launcher->programExists(QStringLiteral("copyq")));

    if (m_options.read(Setting::QuickTipp) > 0) {
        setMenuChecked(QStringLiteral("mnuQuickTipp"), true);
        m_state.StartTipp = 0;
    } else {
        setMenuChecked(QStringLiteral("mnuQuickTipp"), false);
        m_state.StartTipp = 1;
    }

    for (const char* name :
         {"mnuBildübergang5", "mnuBildübergang6", "mnuBildübergang12", "mnuBildübergang23",
          "mnuBriefpapierwechselautom", "mnuStartdateiEinAus", "mnuRekorder1", "mnuRekorder2",
          "mnuRekorder3", "mnuMusikEinAus", "mnuGrau", "mnuGelb"})
        setMenuChecked(QString::fromUtf8(name), false);

    if (m_options.read(Setting::Briefpapierwechsel) > 0)
        setMenuChecked(QStringLiteral("mnuBriefpapierwechselautom"), true);
    const bool startFile = m_options.read(Setting::StartdateiEinAus) > 0;
    if (startFile) setMenuChecked(QStringLiteral("mnuStartdateiEinAus"), true);

    if (m_options.read(Setting::MusikEinAus) > 0) {
        setMenuChecked(QStringLiteral("mnuMusikEinAus"), true);
        setImageVisible(QStringLiteral("Picture2A"), false);
    } else {
        setImageVisible(QStringLiteral("Picture2A"), true);
        m_services.music->unload();
    }
    setMenuCaption(QStringLiteral("mnuMusikDatei"),
                   QStringLiteral("Musikdatei... ") +
                       m_options.read(Setting::Musikdatei, programFolderMusicFile()));

    const double direction = m_options.read(Setting::NächsterVers);
    if (direction == 1) setMenuChecked(QStringLiteral("mnuRekorder1"), true);
    if (direction == 2) setMenuChecked(QStringLiteral("mnuRekorder2"), true);
    if (direction == 3) setMenuChecked(QStringLiteral("mnuRekorder3"), true);

    const double transition = m_options.read(Setting::Bildübergang);
    for (int t : {5, 6, 12, 23})
        if (transition == t)
            setMenuChecked(QStringLiteral("mnuBildübergang") + QString::number(t), true);

    static const int intervals[] = {5, 10, 15, 20, 30, 60, 180};
    for (int n : intervals)
        setMenuChecked(QStringLiteral("mnuHTMLSekunden") + QString::number(n), false);
    const double seconds = m_options.read(Setting::Sekunden);
    const QString tip = m_statusBar->panel1Tip();
    if (seconds > 0) {
        m_statusBar->setPanel1(tip + QStringLiteral("   Sek.:") +
                               ReadingRules::numberText(seconds));
        m_timer1->setEnabled(true);
        for (int n : intervals)
            if (seconds == n)
                setMenuChecked(QStringLiteral("mnuHTMLSekunden") + QString::number(n), true);
    } else {
        m_timer1->setEnabled(false);
        m_statusBar->setPanel1(tip);
    }
    if (startFile) m_statusBar->setPanel1(tip + QStringLiteral("   SD"));

    if (m_options.read(Setting::Design) == 1) {
        setMenuChecked(QStringLiteral("mnuGrau"), true);
        if (!loadDesign(101)) failed = true;
        setBarColor(QColor(178, 178, 178));
        if (failed)
            m_statusBar->setPanel1(m_statusBar->panel1() + QStringLiteral(" FEHLER [Design 1]"));
    } else {
        setMenuChecked(QStringLiteral("mnuGelb"), true);
    }
    if (m_options.read(Setting::Design) == 2) {
        if (!m_options.write(Setting::Design, QStringLiteral("0"))) failed = true;
        setMenuChecked(QStringLiteral("mnuGelb"), true);
        if (!loadDesign(112)) failed = true;
        setBarColor(QColor(233, 233, 0));
        if (failed)
            m_statusBar->setPanel1(m_statusBar->panel1() + QStringLiteral(" FEHLER [Design 2]"));
    }
}

void FrmTip::mnuGelb_Click() {
    m_options.write(Setting::Design, QStringLiteral("2"));
    Menüchecken();
}

void FrmTip::mnuGrau_Click() {
    m_options.write(Setting::Design, QStringLiteral("1"));
    Menüchecken();
}

void FrmTip::toggleOption(const QString& entry, const NumberSetting& setting,
                          const QString& value) {
    m_options.write(setting, menuChecked(entry) ? QStringLiteral("0") : value);
    Menüchecken();
    DisplayCurrentTip();
}
