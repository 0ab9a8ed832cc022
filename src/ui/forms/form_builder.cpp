#include "forms/form_builder.h"

#include "forms/caption_frame.h"
#include "forms/check_state.h"
#include "forms/clickable_label.h"
#include "forms/directory_list.h"
#include "forms/entries.h"
#include "forms/file_list.h"
#include "forms/fonts.h"
#include "forms/picture_button.h"
#include "forms/window_style.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

namespace morvane {

namespace {

QWidget* make(const ControlSpec& c, const QString& caption, QWidget* parent) {
    switch (c.kind) {
    case ControlKind::Frame:
    case ControlKind::CoveringFrame:
        return new CaptionFrame(caption, parent,
                                c.kind == ControlKind::CoveringFrame ? CaptionFrame::Below::Hidden
                                                                     : CaptionFrame::Below::Shows);
    case ControlKind::Label:
    case ControlKind::WrappedLabel:
        return new QLabel(caption, parent);
    case ControlKind::Link:
        return new ClickableLabel(caption, parent);
    case ControlKind::Picture: {
        auto* picture = new QLabel(parent);
        picture->setPixmap(QPixmap(QString::fromLatin1(c.icon)));
        picture->setScaledContents(true);
        return picture;
    }
    case ControlKind::TextBox: {
        // A box's initial text is a value, not a caption.
        return new QLineEdit(QString::fromLatin1(c.caption), parent);
    }
    case ControlKind::Button:
    case ControlKind::BoldButton:
        return new QPushButton(caption, parent);
    case ControlKind::Combo: {
        auto* combo = new EntryBox(parent);
        combo->setEditable(true);
        // Items stay in the order added; typing never adds one.
        combo->setInsertPolicy(QComboBox::NoInsert);
        return combo;
    }
    case ControlKind::DropDown:
        return new QComboBox(parent);
    case ControlKind::Check:
        clickOnAccessibleToggle();
        return new QCheckBox(caption, parent);
    case ControlKind::FileList:
        return new FileList(parent);
    case ControlKind::DirectoryList:
        return new DirectoryList(parent);
    case ControlKind::ReadOnlyText: {
        auto* text = new QPlainTextEdit(parent);
        text->setReadOnly(true);
        return text;
    }
    case ControlKind::PictureButton:
        return makePictureButton(parent, QString::fromLatin1(c.icon), caption,
                                 QSize(c.iconWidth, c.iconHeight));
    }
    return nullptr;
}

} // namespace

Form buildForm(QWidget* client, const WindowLayout& layout) {
    Form form;
    const auto translated = [&](const char* text) {
        return text ? QCoreApplication::translate(layout.context, text) : QString();
    };
    for (int i = 0; i < layout.count; ++i) {
        const ControlSpec& c = layout.controls[i];
        QWidget* parent = c.parent ? form.get(c.parent) : client;
        const QString caption = c.kind == ControlKind::TextBox || c.kind == ControlKind::Picture
                                    ? QString()
                                    : translated(c.caption);
        QWidget* w = make(c, caption, parent);
        w->setObjectName(QString::fromLatin1(c.name));
        // The font comes before any fitting: fitCaption measures with the widget's own font, so a
        // bold or larger face set later could overflow the width again.
        if (c.points > 0 || c.bold || c.kind == ControlKind::BoldButton) {
            QFont font = w->font();
            if (c.points > 0) font.setPointSizeF(c.points);
            font.setBold(c.bold || c.kind == ControlKind::BoldButton);
            w->setFont(font);
        }
        // Fractions of a pixel are dropped: 250 twips give 16. The size has to be set before
        // captionRoom below, which works from the button's current size.
        w->setGeometry(twips(c.left), twips(c.top), twips(c.width), twips(c.height));
        if (auto* label = qobject_cast<QLabel*>(w)) {
            // Captions, and what windows put in later (paths, versions): never markup.
            label->setTextFormat(Qt::PlainText);
            if (c.align) label->setAlignment(c.align | Qt::AlignVCenter);
            if (c.kind == ControlKind::WrappedLabel) label->setWordWrap(true);
            if (c.kind == ControlKind::Label) fitCaption(label, caption, twips(c.width));
        }
        // Buttons and check boxes too: a push button clips a caption that is
        // too long at both ends, a picture button elides its middle.
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            fitCaption(button, caption, captionRoom(button));
        if (c.accessible) w->setAccessibleName(translated(c.accessible));
        // The object name set above is the key, so a second row of the same name would replace the
        // first in the Form.
        form.add(w);
    }
    // A label may stand above its box in the table, so buddies wait until every row is built. A
    // row with buddyOf that is no label ends the program in get.
    for (int i = 0; i < layout.count; ++i) {
        const ControlSpec& c = layout.controls[i];
        if (c.buddyOf) form.get<QLabel>(c.name)->setBuddy(form.get(c.buddyOf));
    }
    return form;
}

} // namespace morvane
