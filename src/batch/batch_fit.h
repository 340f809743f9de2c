// The fit of a batch on the stock, before anything is printed: the bytes the batch would send,
// printed on the virtual printer's paper as a printer fresh from power-on prints them.
#pragma once

#include <span>
#include <vector>

#include "batch/batch_jobs.h"
#include "paper/character_table.h"
#include "paper/fit_check.h"
#include "paper/stock.h"

namespace zorix {

// Every printed line of the batch that leaves its label (on plain stock, the paper or its
// sheet), in the order along the stock.
std::vector<paper::LineOutside> batch_lines_outside(const BatchRequest& request,
                                                    std::span<const LabelLines> labels,
                                                    const paper::Stock& stock,
                                                    paper::CharacterTable table);

} // namespace zorix
