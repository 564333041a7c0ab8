/*
 * Lays out the name field above its buttons and turns a click on either button into the one signal
 * `ended`. The text is not sent along, so the receiver has to read the field while this widget
 * still exists.
 */
#include "TemplateNameViewController.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TemplateNameViewController::TemplateNameViewController(QWidget* parent)
    : QWidget(parent)
    , m_labelFilename(new QLabel(tr("%1:").arg(tr("Filename")), this))
    , m_textFieldFilename(new QLineEdit(this))
    , m_buttonOK(new QPushButton(tr("OK"), this))
    , m_buttonCancel(new QPushButton(tr("Cancel"), this))
{
    m_labelFilename->setObjectName(QStringLiteral("labelFilename"));
    m_textFieldFilename->setObjectName(QStringLiteral("textFieldFilename"));
    m_textFieldFilename->setMinimumWidth(260);
    m_buttonOK->setObjectName(QStringLiteral("buttonOK"));
    m_buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    // Lets Enter in the field press OK within the dialog.
    m_buttonOK->setDefault(true);

    auto* field = new QHBoxLayout;
    field->addWidget(m_labelFilename);
    // The stretch of 1 gives the field all the extra width when the sheet grows.
    field->addWidget(m_textFieldFilename, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_buttonCancel);
    buttons->addWidget(m_buttonOK);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addLayout(buttons);

    // The numbers equal QDialog::Accepted and QDialog::Rejected, so they can serve as a dialog's
    // result unchanged.
    connect(m_buttonOK, &QPushButton::clicked, this, [this] { emit ended(1); });
    connect(m_buttonCancel, &QPushButton::clicked, this, [this] { emit ended(0); });
}
