#include "DescOper.h"

TfrmDescOper::TfrmDescOper(TComponent* owner) : TfrmRotiGeral(owner) {}
