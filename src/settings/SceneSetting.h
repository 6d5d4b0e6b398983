/*
 * Names four scenes through compile-time C strings, each spelled like its constant.
 */
#pragma once
// Scene names as text.
struct SceneSetting {
    static constexpr const char* MainMenu = "MainMenu";
    static constexpr const char* Loading = "Loading";
    static constexpr const char* GameScene = "GameScene";
    static constexpr const char* Settings = "Settings";
};
