#pragma once

#include "ui/reports/DocumentDataDialog.h"

namespace vorn {

// "DOWÓD LIKWIDACJI": the details of the liquidation document (F00020st).
class TfrmEdDaneLT : public DocumentDataDialog
{
    Q_OBJECT
public:
    TfrmEdDaneLT(const QString& assetName, const Row& details, UserMessages& messages,
                 QWidget* parent = nullptr);
};

} // namespace vorn
