// Forward declarations of the core classes.
#pragma once

class TObject;
class TComponent;
class TControl;
class TWinControl;
class TForm;
class TApplication;
class TScreen;
class TUserServices;
class TViewSink;
class THandlerTable;
