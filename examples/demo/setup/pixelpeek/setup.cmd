@echo off
rem Demo setup for PixelPeek 5 on Windows. It installs nothing: it says what a real setup would do.
echo PixelPeek 5 would be installed now. This demo disc installs nothing.
pause
