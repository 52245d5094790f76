// app/play/play_snapshots.h
#pragma once
// One picture of what the client shows now: the UI root's forms with their texts, the map camera's view of the home or stage map, the battle view; drawn as labelled shapes where there is no art, never blank. Threading: main thread.
#include <filesystem>
#include <string>
namespace Platform::Engine { class Runtime; }
namespace tolvane {
// Writes DIR/NN-<milestone>.png (NN the two-digit order) and returns its path; throws std::runtime_error naming the file when it cannot be written.
std::filesystem::path WritePlaySnapshot(Platform::Engine::Runtime& runtime, const std::filesystem::path& dir, int order, const std::string& milestone);
}  // namespace tolvane
