#pragma once

#include "ui/reports/DocumentDataDialog.h"

namespace vorn {

// "PROTOKÓŁ ZDAWCZO-ODBIORCZY": the details of the hand-over protocol (F00021st).
class TfrmEdDaneZO : public DocumentDataDialog
{
    Q_OBJECT
public:
    TfrmEdDaneZO(const QString& assetName, const Row& details, UserMessages& messages,
                 QWidget* parent = nullptr);
};

} // namespace vorn
