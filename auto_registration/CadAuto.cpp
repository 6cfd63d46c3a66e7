#include "CadAuto.h"

TfrmCadAuto::TfrmCadAuto(TComponent* owner) : TfrmRotiGeral(owner) {}
