// Command plug-ins: an object of the plug-in's that the host runs when the person chooses the
// command, and asks for the command's state when it draws the command's menu entry or icon.
#pragma once

#include "host/types.h"

namespace host {

class Document;

/// The state a command's menu entry shows: enabled.
constexpr Int32 kCmdEnabled = 0x40000000;

/// The base of every plug-in object that the host owns.
class BaseData {
 public:
  BaseData() = default;
  virtual ~BaseData() = default;
  BaseData(const BaseData&) = delete;
  BaseData& operator=(const BaseData&) = delete;
};

class CommandData : public BaseData {
 public:
  /// The person chose the command; `doc` is the active document (or null). Answers whether
  /// the command ran.
  virtual bool Run(Document* doc) = 0;
  /// The state of the command's menu entry.
  virtual Int32 QueryState(Document*) { return kCmdEnabled; }
};

}  // namespace host
