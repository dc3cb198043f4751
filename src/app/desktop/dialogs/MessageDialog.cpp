/*
 * Builds the message dialog in code and runs it modally. The constructor lays out the icon, the
 * text and the buttons, keeps each button under its bit in m_gumbi, and picks the default and
 * Escape buttons from them. A click stores the button's answer in m_odgovor and closes the dialog,
 * and izvedi returns that answer after exec. MessageDlg builds one dialog on the stack for a
 * single question.
 */
#include "desktop/dialogs/MessageDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace zvt::desktop {

namespace {

// One row of kGumbi: the button's bit, its caption with & before the shortcut letter, and the
// answer it gives.
struct OpisGumba {
    Gumb gumb;
    const char *napis;
    Odgovor odgovor;
};

// The order on the dialog, the captions and the answers.
const OpisGumba kGumbi[] = {
    {mbYes, "&Da", Odgovor::Yes},         {mbNo, "&Ne", Odgovor::No},
    {mbOK, "&OK", Odgovor::OK},           {mbCancel, "&Prekliči", Odgovor::Cancel},
    {mbAbort, "Pre&kini", Odgovor::Abort}, {mbRetry, "Po&novi", Odgovor::Retry},
    {mbIgnore, "Prez&ri", Odgovor::Ignore}, {mbAll, "&Vse", Odgovor::All},
    {mbHelp, "Po&moč", Odgovor::None},     {mbCorrect, "&Popravi", Odgovor::Retry},
};

QStyle::StandardPixmap ikona(VrstaSporocila kind)
{
    switch (kind) {
    case VrstaSporocila::Warning:
        return QStyle::SP_MessageBoxWarning;
    case VrstaSporocila::Error:
        return QStyle::SP_MessageBoxCritical;
    case VrstaSporocila::Information:
        return QStyle::SP_MessageBoxInformation;
    case VrstaSporocila::Confirmation:
        return QStyle::SP_MessageBoxQuestion;
    case VrstaSporocila::Custom:
        break;
    }
    // Custom ends here, as does any other value; Custom gets no icon label anyway.
    return QStyle::SP_CustomBase;
}

}  // namespace

SporocilniDialog::SporocilniDialog(const QString &text, VrstaSporocila kind, unsigned gumbi, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setModal(true);

    auto *glavni = new QVBoxLayout(this);
    auto *vrsta = new QHBoxLayout;
    if (kind != VrstaSporocila::Custom) {
        auto *slika = new QLabel(this);
        slika->setObjectName(QStringLiteral("Image"));
        const int velikost = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        slika->setPixmap(style()->standardIcon(ikona(kind), nullptr, this).pixmap(velikost, velikost));
        slika->setAlignment(Qt::AlignTop);
        vrsta->addWidget(slika);
    }
    auto *besedilo = new QLabel(text, this);
    besedilo->setObjectName(QStringLiteral("Message"));
    besedilo->setTextFormat(Qt::PlainText);
    besedilo->setWordWrap(true);
    besedilo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Word-wrapped to the width the screen allows.
    // Lines as long as the text's own, up to the width the screen allows.
    const QScreen *zaslon = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Example: an available width of 1920 gives 1280. With no screen at all the limit is 640.
    const int najvec = zaslon ? zaslon->availableGeometry().width() * 2 / 3 : 640;
    int najdaljsa = 0;
    for (const QString &v : text.split(QRegularExpression(QStringLiteral("\\r?\\n"))))
        najdaljsa = std::max(najdaljsa, besedilo->fontMetrics().horizontalAdvance(v));
    // Adds 4 pixels of slack. A longest line of 300 gives a minimum width of 304, while one of
    // 2000 under a 1280 limit gives 1280 and the label wraps.
    besedilo->setMinimumWidth(std::min(najdaljsa + 4, najvec));
    besedilo->setMaximumWidth(najvec);
    vrsta->addWidget(besedilo, 1);
    glavni->addLayout(vrsta);

    auto *gumbiVrsta = new QHBoxLayout;
    gumbiVrsta->addStretch(1);
    QList<QPushButton *> vsi;
    for (const OpisGumba &o : kGumbi) {
        // Buttons not asked for in gumbi are skipped. The others appear in kGumbi's order,
        // whatever order the bits were combined in.
        if (!(gumbi & o.gumb))
            continue;
        auto *b = new QPushButton(QString::fromUtf8(o.napis), this);
        // Auto-default is off, so Enter presses only the default button chosen below, not
        // whichever button has focus.
        b->setAutoDefault(false);
        m_gumbi.insert(o.gumb, b);
        vsi << b;
        gumbiVrsta->addWidget(b);
        // Help opens a note and leaves the dialog open, so its Odgovor::None is never returned
        // through it.
        if (o.gumb == mbHelp) {
            connect(b, &QPushButton::clicked, this, [this] {
                QMessageBox::information(this, windowTitle(), QStringLiteral("Pomoč za to sporočilo ni na voljo."));
            });
        } else {
            const Odgovor odg = o.odgovor;
            connect(b, &QPushButton::clicked, this, [this, odg] {
                m_odgovor = odg;
                done(int(odg));
            });
        }
    }
    gumbiVrsta->addStretch(1);
    glavni->addLayout(gumbiVrsta);

    // One width for all: the widest caption's.
    int sirina = 75;
    for (QPushButton *b : vsi)
        sirina = std::max(sirina, b->sizeHint().width());
    for (QPushButton *b : vsi)
        b->setFixedWidth(sirina);

    // The first button present among OK, Yes and Retry wins. "&Popravi" answers Retry but is not
    // mbRetry, so on its own it gets no default.
    for (Gumb g : {mbOK, mbYes, mbRetry}) {
        if (QPushButton *b = gumb(g)) {
            m_privzeti = b;
            break;
        }
    }
    if (m_privzeti) {
        m_privzeti->setDefault(true);
        m_privzeti->setFocus();
    }
    const std::pair<Gumb, Odgovor> escapeRed[] = {
        {mbCancel, Odgovor::Cancel}, {mbNo, Odgovor::No}, {mbIgnore, Odgovor::Ignore}, {mbOK, Odgovor::OK}};
    for (const auto &[g, odg] : escapeRed) {
        if (QPushButton *b = gumb(g)) {
            m_escape = b;
            m_escapeOdgovor = odg;
            break;
        }
    }
    setSizeGripEnabled(false);
    // Fixed size: the dialog takes the layout's size and cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void SporocilniDialog::reject()
{
    // Escape and the close button answer with the Escape button, or not at all.
    if (!m_escape)
        return;
    m_odgovor = m_escapeOdgovor;
    done(int(m_escapeOdgovor));
}

Odgovor SporocilniDialog::izvedi()
{
    // Reset before exec, so a dialog run a second time cannot return the previous answer.
    m_odgovor = Odgovor::None;
    exec();
    return m_odgovor;
}

Odgovor MessageDlg(const QString &text, VrstaSporocila kind, unsigned gumbi, int helpCtx, QWidget *parent)
{
    Q_UNUSED(helpCtx);
    SporocilniDialog d(text, kind, gumbi, parent);
    return d.izvedi();
}

}  // namespace zvt::desktop
