#pragma once
// The order in which a stored attempt presented the questions of one section,
// rebuilt from its detail rows (questions without an order, and those without a
// detail row, fill the gaps in ascending order).
#include "common/KeyedList.h"
#include <cstdint>

class VLDatabase;

// The question numbers in presented order, keyed by their text. Raises base + 524
// when the detail rows leave a position unfilled and base + 529 when they do not
// match the questions the attempt was given.
KeyedList ListPNOrderedQuestionsFromSummary(VLDatabase& vldb, int32_t attemptId, int32_t sectionId);
