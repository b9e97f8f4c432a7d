// Placeholder translation unit for a layer that has no code of its own yet.
namespace {
[[maybe_unused]] int ov_empty_layer;
}
