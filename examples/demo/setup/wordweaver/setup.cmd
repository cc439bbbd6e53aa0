@echo off
rem Demo setup for Word Weaver on Windows. It installs nothing: it says what a real setup would do.
echo Word Weaver would be installed now. This demo disc installs nothing.
pause
