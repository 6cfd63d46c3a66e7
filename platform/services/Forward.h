// Forward declarations of the shared services.
#pragma once

class TMessages;
class TSession;
enum class TShowAvi : int;
