// The menu tree of the main window and the table of what each click does.
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/FrmTip.h"
#include "app/ImageControl.h"

void FrmTip::addMenu(QMenu* parent, const QString& name, const QString& caption,
                     const QKeySequence& shortcut) {
    QAction* a = parent->addAction(caption);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    // Shortcuts work whether or not the entry's menu is ever shown (the hidden
    // "Fenster umschalten" submenu relies on that).
    addAction(a);
    m_menus.insert(name, a);
    m_menuOrder.append(name);
    connect(a, &QAction::triggered, this, [this, name, a] {
        // The entry's mark is the program's to set, not the click's.
        const bool marked = a->property("tavelinChecked").toBool();
        a->setCheckable(marked);
        a->setChecked(marked);
        click(name);
    });
}

QMenu* FrmTip::addSubmenu(QMenu* parent, const QString& name, const QString& caption) {
    QMenu* menu = parent ? parent->addMenu(caption) : menuBar()->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    m_menus.insert(name, menu->menuAction());
    m_menuOrder.append(name);
    return menu;
}

void FrmTip::addSeparator(QMenu* parent, const QString& name) {
    QAction* a = parent->addSeparator();
    a->setObjectName(name);
    m_menus.insert(name, a);
    m_menuOrder.append(name);
}

void FrmTip::buildMenus() {
    const auto S = [](const QString& s) { return s; };
    using K = QKeySequence;

    QMenu* datei = addSubmenu(nullptr, S("mnuDatei"), S("&Datei"));
    addMenu(datei, S("mnuÖffnen"), S("&Öffnen..."), K(Qt::CTRL | Qt::Key_O));
    QMenu* standard = addSubmenu(datei, S("mnuStandard"), S("Öffnen Standard"));
    addMenu(standard, S("mnuÖffnenNurText"), S("Nur-Text"), K(Qt::CTRL | Qt::Key_F1));
    addMenu(standard, S("mnuÖffnenRTFText"), S("RTF-Text"), K(Qt::CTRL | Qt::Key_F2));
    addMenu(standard, S("mnuÖffnenHTMLText"), S("HTML-Text"), K(Qt::CTRL | Qt::Key_F3));
    addSeparator(standard, S("LinieÖffnen"));
    addMenu(standard, S("mnuBeispieltext"), S("Nur-Text (Beispieltext erstellen)"));
    addMenu(standard, S("mnuEntpacken"), S("Entpacken (zusätzl. Textdateien + Bilder)"));
    QMenu* umschalten = addSubmenu(datei, S("mnuFensterUmschalten"), S("&Fenster umschalten"));
    addMenu(umschalten, S("mnuFensterUmschaltenNurText"), S("Text-Fenster"),
            K(Qt::CTRL | Qt::Key_F4));
    addMenu(umschalten, S("mnuFensterUmschaltenRTFText"), S("RTF-Fenster"),
            K(Qt::CTRL | Qt::Key_F5));
    addMenu(umschalten, S("mnuFensterUmschaltenHTMLText"), S("HTML-Fenster"),
            K(Qt::CTRL | Qt::Key_F6));
    m_menus.value(S("mnuFensterUmschalten"))->setVisible(false);
    addMenu(datei, S("mnuQuickTipp"), S("QuickTipp"));
    QMenu* startdatei = addSubmenu(datei, S("mnuStartdatei"), S("Startdatei"));
    addMenu(startdatei, S("mnuStartdateiEinAus"), S("Startdatei ein/aus"));
    addMenu(startdatei, S("mnuStartdateiwählen"), S("Startdatei..."));
    addMenu(datei, S("mnuKopienach"), S("Be&arbeiten im Standardprogramm"));
    addMenu(datei, S("mnuDrucken"), S("&Drucken... (Text-Fenster als Bild)"),
            K(Qt::CTRL | Qt::Key_P));
    addMenu(datei, S("mnuBeenden"), S("&Beenden"));
    addSeparator(datei, S("LinieRecent"));
    for (int k = 9; k >= 1; --k) {
        const QString name = S("mnuRecent") + QString::number(k);
        addMenu(datei, name, S("Recent") + QString::number(k));
        m_menus.value(name)->setVisible(false);
    }
    addMenu(datei, S("mnuRecentListelöschen"), S("Merk-Liste..."));

    QMenu* bearbeiten = addSubmenu(nullptr, S("mnuBearbeiten"), S("&Bearbeiten"));
    addMenu(bearbeiten, S("mnuKopieren"), S("&Kopieren"), K(Qt::CTRL | Qt::Key_C));
    addSeparator(bearbeiten, S("Linie1"));
    addMenu(bearbeiten, S("mnuAktualisieren"), S("Akt&ualisieren (neu einlesen)"),
            K(Qt::CTRL | Qt::Key_A));
    addSeparator(bearbeiten, S("LinieAktu"));
    addMenu(bearbeiten, S("mnuHTMHintergrund"), S("HTML-Briefpapier auswählen..."), K(Qt::Key_F8));
    addMenu(bearbeiten, S("mnuHTMHintergrundStandard"), S("HTML-Briefpapier Original (Standard)"),
            K(Qt::Key_F9));
    addMenu(bearbeiten, S("mnuBriefpapierwechselautom"), S("HTML-Briefpapierwechsel autom."));
    QMenu* uebergaenge = addSubmenu(bearbeiten, S("mnuHTMLBildübergänge"), S("HTML-Bildübergänge"));
    addMenu(uebergaenge, S("mnuBildübergang23"), S("Zufalls-Effekt"));
    addMenu(uebergaenge, S("mnuBildübergang12"), S("auflösen"));
    addMenu(uebergaenge, S("mnuBildübergang6"), S("von links nach rechts"));
    addMenu(uebergaenge, S("mnuBildübergang5"), S("von oben nach unten"));
    addSeparator(bearbeiten, S("LinieMusik"));
    QMenu* musik = addSubmenu(bearbeiten, S("mnuMusik"), S("Musik"));
    addMenu(musik, S("mnuMusikEinAus"), S("Musik ein/aus"));
    addMenu(musik, S("mnuMusikDatei"), S("Musikdatei..."));
    addSeparator(bearbeiten, S("LinieSekunden"));
    QMenu* sekunden =
        addSubmenu(bearbeiten, S("mnuHTMLSekunden"), S("&Nächster Vers nach Sekunden"));
    for (int n : {5, 10, 15, 20, 30, 60, 180})
        addMenu(sekunden, S("mnuHTMLSekunden") + QString::number(n), QString::number(n));
    QMenu* rekorder = addSubmenu(bearbeiten, S("mnuRekorder"), S("< > &Nächster Vers"));
    addMenu(rekorder, S("mnuRekorder1"), S("<"));
    addMenu(rekorder, S("mnuRekorder2"), S(">"));
    addMenu(rekorder, S("mnuRekorder3"), S("Nächster Vers"));
    addSeparator(bearbeiten, S("LinieHntergrund"));
    addMenu(bearbeiten, S("mnuSymbolDesktop"), S("Symbol in Desktop (Bildschirm)"));
    addMenu(bearbeiten, S("mnuSymbolAutostart"), S("Symbol in Autostart"));
    addSeparator(bearbeiten, S("LinieFenster"));
    addMenu(bearbeiten, S("mnuFensterposition"), S("&Fensterposition für Neustarts speichern"));
    addMenu(bearbeiten, S("mnuWindowsReg"), S("Windows-Registrierung"));
    m_menus.value(S("mnuWindowsReg"))->setVisible(false);
    addSeparator(bearbeiten, S("LinieDesign"));
    QMenu* design = addSubmenu(bearbeiten, S("mnuDesign"), S("Fenster-Design"));
    addMenu(design, S("mnuGelb"), S("Gelb"));
    addMenu(design, S("mnuGrau"), S("Grau"));
    addSeparator(bearbeiten, S("Standard"));
    addMenu(bearbeiten, S("mnuStandardeinstellungen"), S("Einstellungen..."),
            K(Qt::CTRL | Qt::Key_E));
    addSeparator(bearbeiten, S("LinieNurText"));
    addMenu(bearbeiten, S("mnuTextkleiner"), S("Text kleiner   (Zoom)"), K(Qt::Key_F11));
    addMenu(bearbeiten, S("mnuTextgrößer"), S("Text größer   (Zoom)"), K(Qt::Key_F12));
    addMenu(bearbeiten, S("mnuTextStandard"), S("Text Standard"));
    addSeparator(bearbeiten, S("Linie2"));
    addMenu(bearbeiten, S("mnuZwischenablage"), S("Zwischenablage..."));
    addMenu(bearbeiten, S("mnuBildbearbeiten"), S("Bildbearbeiten"));
    addMenu(bearbeiten, S("mnuDatei1"), S("Standardprogramm"), K(Qt::Key_F2));
    addMenu(bearbeiten, S("mnuDatei2"), S("Word"), K(Qt::Key_F3));
    addMenu(bearbeiten, S("mnuDatei3"), S("Wordpad"), K(Qt::Key_F4));
    addMenu(bearbeiten, S("mnuDatei4"), S("Notepad Editor"), K(Qt::Key_F5));
    addMenu(bearbeiten, S("mnuDatei5"), S("Excel"), K(Qt::Key_F6));
    addMenu(bearbeiten, S("mnuEMail"), S("E-Mail"), K(Qt::Key_F7));

    QMenu* hilfe = addSubmenu(nullptr, S("mnuHilfe"), S("&?"));
    addMenu(hilfe, S("mnuHilfe2"), S("Hilfe"), K(Qt::Key_F1));
    addMenu(hilfe, S("mnuInfo"), S("Inf&o"));
    addMenu(hilfe, S("mnuDateiOrdner"), S("Datei-Ordner"));
    addMenu(hilfe, S("mnuProgrammOrdner"), S("Programm-Ordner"));
    addMenu(hilfe, S("mnuHomepage"), S("www.tavelin.de"));
    addSeparator(hilfe, S("LinieKatechismus"));
    addMenu(hilfe, S("mnuKatechismus"), S("Der kleine Katechismus"));
}

void FrmTip::wireHandlers() {
    const auto on = [this](const QString& name, std::function<void()> handler) {
        m_clicks.insert(name, std::move(handler));
    };
    on(QStringLiteral("mnuBeenden"), [this] { close(); });
    on(QStringLiteral("cmdOK"), [this] { close(); });
    on(QStringLiteral("mnuWindowsReg"), [] {});
    on(QStringLiteral("mnuQuickTipp"), [this] { mnuQuickTipp_Click(); });
    on(QStringLiteral("cmdNextTip"), [this] { cmdNextTip_Click(); });
    on(QStringLiteral("CommandVor"), [this] { CommandVor_Click(); });
    on(QStringLiteral("CommandZurück"), [this] { CommandZurück_Click(); });
    on(QStringLiteral("chkLoadTipsAtStartup"), [this] { chkLoadTipsAtStartup_Click(); });
    on(QStringLiteral("mnuÖffnenNurText"),
       [this] { openStandard(QStringLiteral("TIPP_DES_TAGES.TXT"), 1); });
    on(QStringLiteral("mnuÖffnenRTFText"),
       [this] { openStandard(QStringLiteral("TIPP_DES_TAGES.RTF"), 2); });
    on(QStringLiteral("mnuÖffnenHTMLText"),
       [this] { openStandard(QStringLiteral("TIPP_DES_TAGES.HTM"), 3); });
    on(QStringLiteral("mnuFensterUmschaltenNurText"), [this] { switchWindow(1); });
    on(QStringLiteral("mnuFensterUmschaltenRTFText"), [this] { switchWindow(2); });
    on(QStringLiteral("mnuFensterUmschaltenHTMLText"), [this] { switchWindow(3); });
    on(QStringLiteral("mnuAktualisieren"), [this] { mnuAktualisieren_Click(); });
    for (int n : {5, 10, 15, 20, 30, 60, 180}) {
        const QString name = QStringLiteral("mnuHTMLSekunden") + QString::number(n);
        on(name, [this, name, n] { toggleOption(name, Setting::Sekunden, QString::number(n)); });
    }
    for (int d : {1, 2, 3}) {
        const QString name = QStringLiteral("mnuRekorder") + QString::number(d);
        on(name,
           [this, name, d] { toggleOption(name, Setting::NächsterVers, QString::number(d)); });
    }
    on(QStringLiteral("mnuGelb"), [this] { mnuGelb_Click(); });
    on(QStringLiteral("mnuGrau"), [this] { mnuGrau_Click(); });
    on(QStringLiteral("mnuTextkleiner"), [this] { zoom(-1); });
    on(QStringLiteral("mnuTextgrößer"), [this] { zoom(+1); });
    on(QStringLiteral("mnuTextStandard"), [this] { mnuTextStandard_Click(); });
    on(QStringLiteral("mnuBeispieltext"), [this] { mnuBeispieltext_Click(); });
    on(QStringLiteral("Picture2A"), [this] { Picture2A_Click(); });
    on(QStringLiteral("Picture2"), [this] { Picture2_Click(); });

    for (auto it = m_images.cbegin(); it != m_images.cend(); ++it) {
        const QString name = it.key();
        connect(it.value(), &ImageControl::clicked, this, [this, name] { click(name); });
        connect(it.value(), &ImageControl::hovered, this, [this, name] { hover(name); });
    }
    connect(m_check, &QCheckBox::clicked, this,
            [this] { runOrDefer([this] { chkLoadTipsAtStartup_Click(); }); });
}

bool FrmTip::click(const QString& name) {
    if (name == QLatin1String("chkLoadTipsAtStartup")) {
        // A user's click toggles the box first; its handler then sees the new state.
        m_check->setChecked(!m_check->isChecked());
        runOrDefer([this] { chkLoadTipsAtStartup_Click(); });
        return true;
    }
    if (QAction* a = m_menus.value(name)) {
        if (a->isSeparator() || a->menu()) return true;
        if (!a->isEnabled()) return true; // a disabled entry cannot be clicked
    } else if (!m_images.contains(name)) {
        return false;
    }
    const auto handler = m_clicks.value(name);
    if (handler) runOrDefer(handler);
    return true;
}

bool FrmTip::hover(const QString& name) {
    if (name == QLatin1String("frmTip") || name == QLatin1String("Text1") ||
        name == QLatin1String("Picture2") || name == QLatin1String("Picture2A")) {
        Nullschalter();
        return true;
    }
    for (const char* rest : {"cmdOKA", "cmdNextTipA", "CommandVorA", "CommandZurückA"}) {
        if (name == QString::fromUtf8(rest)) {
            restHover(name);
            return true;
        }
    }
    return m_images.contains(name) || controlNames().contains(name);
}
