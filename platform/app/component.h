#pragma once
// Components found by name. The components of an owner (a form) are the objects beneath it in
// the object tree, not counting those inside another window (a dialog owns its own).

#include <QObject>

#include <string>

/// The first component of owner, in creation order depth first, whose objectName equals name
/// without regard to the case of the letters a to z; nullptr for an empty name, a null owner or
/// no match. The owner itself is not one of its components.
QObject *FindComponent(const QObject *owner, const std::string &name);
