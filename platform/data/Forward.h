// Forward declarations of the data layer: datasets, fields, data sources and links.
#pragma once

class TField;
class TStringField;
class TDateTimeField;
class TADOIBStringField;
class TDataSet;
class TClientDataSet;
class TADOIBQuery;
class TParam;
class TDataSource;
class TDataLink;
class TFieldDataLink;
class TDBCalendar;
class TDBText;
class TBtnPesquisa;
