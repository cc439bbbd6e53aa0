@echo off
rem Demo setup for Desktop Wallpapers on Windows. It installs nothing: it says what a real setup would do.
echo Desktop Wallpapers would be installed now. This demo disc installs nothing.
pause
