// Every run's trajectory over a batch, gathered instance by instance, for
// the outputs that draw on them: the anytime tables, the IOH log, the page.
#pragma once

#include <cstddef>
#include <vector>

#include "analysis/anytime.h"
#include "analysis/trajectory.h"
#include "analysis/trajectory_log.h"
#include "engine/batch.h"
#include "engine/instance_set.h"
#include "engine/reference_optimum.h"

struct anytime_record {
    std::vector<run_trajectory> runs;
    std::vector<logged_instance> instances;
    std::vector<instance_optimum> optima;
};

// Adds the runs of one instance, numbering them on from the runs before.
void add_instance_runs(anytime_record& record, const batch_instance& entry,
                       const reference_optimum& optimum, const batch_config& config,
                       const std::vector<std::vector<run_result>>& results);
