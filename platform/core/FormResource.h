// Form resources: JSON files compiled in with the Qt resource system, one per form class.
//
//   { "class": "TfrmX", "inherits": "BaseResourceName",
//     "properties": {...}, "events": {"OnActivate": "FormActivate"},
//     "components": [ {"name": "pan", "class": "TPanel", "properties": {...},
//                      "events": {...}, "components": [ ...controls parented to pan... ]} ] }
//
// A derived resource names its base in "inherits". Its nodes marked "inherited": true refer to a
// base component of that name (anywhere in the base tree) and override its properties and events
// and add children to it; other nodes add components. Properties are applied once every component
// exists, so a property may name another component of the form.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

class TForm;

// Resources are looked up under each root in turn, localized modules first, the embedded ones
// (":/forms") last. A root is a resource path prefix such as ":/kov-loc/Pkg_KOV13000/forms".
void AddFormResourceRoot(const QString& root);
void RemoveFormResourceRoot(const QString& root);
QStringList FormResourceRoots();

// The resource with its whole inheritance chain merged.
QJsonObject ReadFormResource(const QString& name);
// Creates the form's components and applies the merged resource to them and to the form.
void LoadFormResource(TForm& form, const QString& name);
