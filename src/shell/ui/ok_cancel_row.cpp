/*
 * Puts a stretch before the two buttons to push them right; the returned row has no parent until
 * the caller adds it to a layout.
 */
#include "shell/ui/ok_cancel_row.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace velmora {

QHBoxLayout* OkCancelRow(QDialog* dialog, QPushButton* ok, QPushButton* cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(ok);
  row->addWidget(cancel);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return row;
}

}  // namespace velmora
