#pragma once

// The placeholder the evaluator answers for a member of an empty collection:
// it has no data, so any member of it fails the evaluation.
class TNothingStub {
};
