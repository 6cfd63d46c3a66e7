// Forward declarations of the base forms.
#pragma once

class TfrmPadraoSimples;
class TfrmRotiGeral;
