#include "platform/skin_engine.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace pelzot {

namespace {

const QRegularExpression &accentDeclaration()
{
    static const QRegularExpression declaration(QStringLiteral(R"(/\*[^*]*accent colours:([^*]*)\*/)"));
    return declaration;
}

const QRegularExpression &hexColour()
{
    static const QRegularExpression colour(QStringLiteral("#[0-9a-fA-F]{6}\\b"));
    return colour;
}

QString withHue(const QString &colourName, int hue)
{
    const QColor colour(colourName);
    return QColor::fromHsv(hue, colour.hsvSaturation(), colour.value()).name();
}

} // namespace

SkinEngine::SkinEngine(const QString &fileName)
{
    QFile file(QDir(QCoreApplication::applicationDirPath()).filePath(fileName));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    styleSheet_ = QString::fromUtf8(file.readAll());
    if (file.error() != QFileDevice::NoError)
        return;
    loaded_ = true;
    // A skin gives the controls their look, not their fonts and colours: those the program sets,
    // and they keep passing from each control to the controls inside it.
    QCoreApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles);
    qApp->setStyleSheet(styleSheet_);
}

void SkinEngine::ChangeSkinHue(int hue)
{
    if (loaded_)
        qApp->setStyleSheet(tinted(styleSheet_, hue));
}

QString SkinEngine::tinted(const QString &styleSheet, int hue)
{
    const auto declaration = accentDeclaration().match(styleSheet);
    if (!declaration.hasMatch())
        return styleSheet;
    QStringList accents;
    for (auto it = hexColour().globalMatch(declaration.captured(1)); it.hasNext();)
        accents << it.next().captured().toLower();

    // The declaration itself stays, so that a later tint still starts from the skin's own colours.
    // One pass over the rules, so that a tinted colour is never tinted again.
    const int degrees = ((hue % 360) + 360) % 360;
    QString result = styleSheet.left(declaration.capturedEnd());
    qsizetype copied = declaration.capturedEnd();
    for (auto it = hexColour().globalMatch(styleSheet, copied); it.hasNext();) {
        const auto colour = it.next();
        result += styleSheet.mid(copied, colour.capturedStart() - copied);
        const QString name = colour.captured().toLower();
        result += accents.contains(name) ? withHue(name, degrees) : colour.captured();
        copied = colour.capturedEnd();
    }
    return result + styleSheet.mid(copied);
}

} // namespace pelzot
