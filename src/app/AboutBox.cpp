/*
 * Builds the about dialog from two parts: a row with the program picture at 64 pixels beside a
 * rich-text label giving the name and version, and below it a single OK button that accepts the
 * dialog.
 */
#include "AboutBox.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "Version.h"
#include "platform/Artwork.h"

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Orvale"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* picture = new QLabel(this);
    picture->setPixmap(platform::AboutPicture(64));
    picture->setAccessibleName(QStringLiteral("Orvale picture"));
    auto* text = new QLabel(QStringLiteral("<b>Orvale</b><br>Version %1<br>DX cluster client")
                                .arg(QStringLiteral(ORVALE_VERSION)),
                            this);
    text->setObjectName(QStringLiteral("aboutText"));
    row->addWidget(picture);
    // Stretch factor 1 gives the text label all extra width, so the picture keeps its own size.
    row->addWidget(text, 1);
    layout->addLayout(row);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}
