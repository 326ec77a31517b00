#pragma once
#include <QJsonObject>

class Program;
class SettingsStore;
struct ScriptedState;

// The state of the window and the scripted services as one JSON object. Before
// `start` there is no window; the fields it would fill are null or empty.
QJsonObject dumpState(Program* program, const SettingsStore& store, const ScriptedState& s);
