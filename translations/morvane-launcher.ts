<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>CommandLine</name>
    <message>
        <location filename="../src/ui/main/command_line_mode.cpp" line="60"/>
        <source>Try --help.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/command_line_mode.cpp" line="156"/>
        <source>Starts Morvane with a preset, or shows the command line it would start, without opening the launcher&apos;s window.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/command_line_mode.cpp" line="163"/>
        <source>Loads the preset NAME as &quot;Load&quot; does and starts the game as &quot;Run game!&quot; does. NAME is a file of the preset list, with or without its .lpr, or a path.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/command_line_mode.cpp" line="167"/>
        <source>NAME</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/command_line_mode.cpp" line="170"/>
        <source>Prints the line &quot;Show command line&quot; shows and starts nothing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/command_line_mode.cpp" line="188"/>
        <source>Unexpected argument: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/command_line_mode.cpp" line="191"/>
        <source>Give --preset once.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/command_line_mode.cpp" line="194"/>
        <source>Give --preset NAME or --print-command-line.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Morvane</name>
    <message>
        <location filename="../src/ui/info/project_info.h" line="10"/>
        <source>Morvane Launcher</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/command_line_mode.cpp" line="197"/>
        <location filename="../src/ui/main/main.cpp" line="72"/>
        <source>Cannot find the folder of the program.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>morvane::AboutWindow</name>
    <message>
        <location filename="../src/ui/info/about_window.cpp" line="23"/>
        <source>13 - About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/info/about_window.cpp" line="60"/>
        <source>My e-mail adress is: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/info/about_window.cpp" line="74"/>
        <source>Version: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/info/about_window.cpp" line="90"/>
        <source>Error! Shell32.dll not found!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/info/about_window.cpp" line="90"/>
        <source>Error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/info/about_window_layout.cpp" line="22"/>
        <source>Version: unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/info/about_window_layout.cpp" line="23"/>
        <source>Welcome to Morvane - Launcher!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/info/about_window_layout.cpp" line="25"/>
        <source>And the website of this project is: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/info/about_window_layout.cpp" line="27"/>
        <source>View readme.txt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/info/about_window_layout.cpp" line="28"/>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/info/project_info.h" line="16"/>
        <source>Made by the Morvane Launcher team</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>morvane::GameDirectoryWindow</name>
    <message>
        <location filename="../src/ui/install/game_directory_window.cpp" line="32"/>
        <source>Set game directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/install/game_directory_window.cpp" line="94"/>
        <source>Drive %1 cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/install/game_directory_window_layout.cpp" line="15"/>
        <source>Drive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/install/game_directory_window_layout.cpp" line="16"/>
        <source>Directories</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/install/game_directory_window_layout.cpp" line="17"/>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/install/game_directory_window_layout.cpp" line="18"/>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/install/game_directory_window_layout.cpp" line="19"/>
        <source>Select your Morvane installation directory (an example: &quot;C:\ Program files\Halvard Software\Morvane\&quot;)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>morvane::MainWindow</name>
    <message>
        <location filename="../src/ui/main/session_texts.cpp" line="28"/>
        <source>Error! Bad exe filename, or invalid values!
This is a Windows program: set Options &gt; Start game through... (for example to wine).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/session_texts.cpp" line="25"/>
        <source>Error! Bad exe filename, or invalid values!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="391"/>
        <source>Command that starts the game, such as wine (empty: none):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="138"/>
        <source>Find installed mods</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="190"/>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="192"/>
        <source>Options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="202"/>
        <location filename="../src/ui/main/main_window_layout.cpp" line="57"/>
        <source>Run game!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="203"/>
        <location filename="../src/ui/main/main_window_layout.cpp" line="53"/>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="204"/>
        <source>Create shortcut for selected preset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="207"/>
        <source>Close launcher after game started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="210"/>
        <source>Clear favorite server list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="211"/>
        <location filename="../src/ui/main/main_window_layout.cpp" line="56"/>
        <source>Show command line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="212"/>
        <source>Change preset directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="213"/>
        <source>Reset default preset directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="217"/>
        <source>Start game through...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="392"/>
        <source>Start game through</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/session_texts.cpp" line="19"/>
        <source>Cannot read %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/session_texts.cpp" line="84"/>
        <source>Quit?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/session_texts.cpp" line="43"/>
        <source>Error while deleting favorite server list!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/session_texts.cpp" line="46"/>
        <source>Favorite server list deleted!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/session_texts.cpp" line="21"/>
        <source>Game path not set!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/session_texts.cpp" line="23"/>
        <source>%1 folders found in %2 directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="533"/>
        <source>Morvane Executable file (*.exe)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="536"/>
        <source>All files (*)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="565"/>
        <source>Type the name of the new preset!<byte value="xd"/>
Note: Don&apos;t use the following characters: \ / : * ? &quot; &lt; &gt; |</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="569"/>
        <source>Preset name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/session_texts.cpp" line="39"/>
        <source>Error while saving preset!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/session_texts.cpp" line="41"/>
        <source>No preset %1 in %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/session_texts.cpp" line="33"/>
        <source>Invalid or corrupted preset file!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/session_texts.cpp" line="35"/>
        <source>Invalid version!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/session_texts.cpp" line="37"/>
        <source>Error while loading preset!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="582"/>
        <source>Set preset directory!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="582"/>
        <location filename="../src/ui/main/main_window_layout.cpp" line="47"/>
        <source>Set directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="590"/>
        <source>Invalid directory!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="604"/>
        <location filename="../src/ui/main/main_window.cpp" line="625"/>
        <source>No file selected!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="611"/>
        <source>Delete file? (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="637"/>
        <source>Shortcut created: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="639"/>
        <source>Error while creating shortcut!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="666"/>
        <source>Shell32.dll not found!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window.cpp" line="666"/>
        <source>Error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="18"/>
        <location filename="../src/ui/main/main_window_layout.cpp" line="46"/>
        <source>Presets</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="19"/>
        <source>Necessary settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="20"/>
        <source>Run options</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="21"/>
        <location filename="../src/ui/main/main_window_layout.cpp" line="59"/>
        <source>Command line</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="23"/>
        <source>morvane.exe path:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="25"/>
        <location filename="../src/ui/main/main_window_layout.cpp" line="28"/>
        <source>...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="25"/>
        <source>Choose morvane.exe</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="26"/>
        <source>Game directory:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="28"/>
        <source>Choose the game directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="30"/>
        <source>Load mod:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="32"/>
        <source>Find installed mods in game directory</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="33"/>
        <source>Enable console</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="34"/>
        <source>Fullscreen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="35"/>
        <source>Enable cheats</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="36"/>
        <source>Skip intro</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="37"/>
        <source>Set max FPS:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="38"/>
        <source>Maximum frames per second</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="39"/>
        <source>fps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="40"/>
        <source>Connect to server (type IP or server name here)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="42"/>
        <source>Save to favorites</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="43"/>
        <source>Additional:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="48"/>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="49"/>
        <source>Load</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="50"/>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="51"/>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="54"/>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="55"/>
        <source>Open website</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/main/main_window_layout.cpp" line="60"/>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>morvane::ReadmeViewer</name>
    <message>
        <location filename="../src/ui/info/readme_viewer.cpp" line="30"/>
        <source>readme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/info/readme_viewer.cpp" line="61"/>
        <location filename="../src/ui/info/readme_viewer_layout.cpp" line="16"/>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/info/readme_viewer.cpp" line="59"/>
        <source>File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/info/readme_viewer.cpp" line="64"/>
        <source>Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/info/readme_viewer.cpp" line="66"/>
        <source>Copy to clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/info/readme_viewer.cpp" line="69"/>
        <location filename="../src/ui/info/readme_viewer.cpp" line="165"/>
        <source>Find</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/info/readme_viewer.cpp" line="97"/>
        <source>Error! %1 not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/info/readme_viewer.cpp" line="97"/>
        <location filename="../src/ui/info/readme_viewer.cpp" line="161"/>
        <source>Error!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/info/readme_viewer.cpp" line="165"/>
        <source>Find what:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../src/ui/info/readme_viewer_layout.cpp" line="15"/>
        <source>Readme text</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
